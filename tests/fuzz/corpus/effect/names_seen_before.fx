vertex a{}vertex b{}vertex c{}fragment a{}technique T{pass p{vertex=c;fragment=a;}}
technique U{}
vertex b{}
