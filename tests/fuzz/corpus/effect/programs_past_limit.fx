vertex V{}
fragment F{}
technique T{
 pass p0{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p1{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p2{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p3{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p4{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p5{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p6{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p7{vertex=V;fragment=F;switch=S;switchParameter=s;}
 pass p8{vertex=V;fragment=F;switch=S;switchParameter=s;}
}
