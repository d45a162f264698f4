# instruction ratio ours/stb on two images under callgrind: $1 = variant .cc
g++ -O2 -g -std=c++17 -I/tmp/cb/inc -I/work/main/src -I/usr/include/stb cb.cc $1 -lsquish -lstb -o cb_ic 2>&1 | grep error | head -3
NOSQUISH=1 valgrind --tool=callgrind --callgrind-out-file=ic.out ./cb_ic ${THREE:-0} /usr/share/games/neverball/textures/mtrl/chalk.jpg /usr/lib/python3/dist-packages/skimage/data/coffee.png >/dev/null 2>&1
o=$(callgrind_annotate --inclusive=yes ic.out 2>/dev/null | grep -E ":encodeColourBlock" | head -1 | awk '{gsub(",","",$1); print $1}')
t=$(callgrind_annotate --inclusive=yes ic.out 2>/dev/null | grep -E "stb_compress_dxt_block \[" | head -1 | awk '{gsub(",","",$1); print $1}')
echo "$1 instruction ratio $(echo "scale=2; $o / $t" | bc)"
