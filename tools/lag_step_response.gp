# Draws the CSV of rollwisp_lag_step_response: the lag over time for each stiffness, one panel per
# frame rate. Usage: gnuplot -e "csv='IN.csv'; png='OUT.png'" tools/lag_step_response.gp
# The output carries no date, so the same CSV gives the same bytes.
set encoding utf8
set terminal pngcairo size 960,400 font "Liberation Sans,11" linewidth 1.5
set output png
set datafile separator ","

set multiplot layout 1,2 title "Chase camera after the target jumps 100 units (damping d = 2√k)"
set xrange [0:8]
set yrange [0:105]
set xlabel "seconds"
set ylabel "lag behind the rigid position (world units)"
set grid
set key top right

colors = "#1f77b4 #d62728 #2ca02c"
stiffnesses = "1 16 100"
# The rows of one series: stiffness word i at frame rate f.
series(f, i) = ($2 == f && $1 == word(stiffnesses, i) + 0) ? $4 : NaN

set title "60 frames per second"
plot for [i=1:3] csv skip 1 using (series(60, i)):5 with lines lc rgb word(colors, i) \
     title "k = ".word(stiffnesses, i)

# Each frame shows the eye where that frame's spring step left it.
set title "10 frames per second"
plot for [i=1:3] csv skip 1 using (series(10, i)):5 with linespoints lc rgb word(colors, i) \
     pt 7 ps 0.6 title "k = ".word(stiffnesses, i)

unset multiplot
