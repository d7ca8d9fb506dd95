#!/usr/bin/env bash
# Makes the level clips of the sample product (examples/night-lights/Balance): three short
# portrait clips with a sound track, small enough to keep in the tree. Run from anywhere;
# needs the ffmpeg tool with libx264.
set -euo pipefail
cd "$(dirname "$0")/night-lights"
mkdir -p Balance

W=360
H=640
video=(-c:v libx264 -preset slow -profile:v main -pix_fmt yuv420p -crf 36 -maxrate 120k -bufsize 240k
       -g 60 -movflags +faststart -map_metadata -1 -fflags +bitexact -flags:v +bitexact -threads 1)
sound=(-c:a aac -b:a 32k -ac 1 -flags:a +bitexact)

level() {  # level number, seconds, picture (a filter graph), sound (an expression of t)
  ffmpeg -loglevel error -y -f lavfi -i "$3" -f lavfi -i "aevalsrc=exprs='$4':s=48000:d=$2" \
    -t "$2" -r 30 "${video[@]}" "${sound[@]}" "Balance/Level_$1.mp4"
}

# The three sound beds are of one loudness (within 1 LU), as the check asks of a folder.
# A night sky of one deep blue with two lights drifting across (the packaging test tells the
# product's first level from the sample game's by that colour), a city's glow, and a starfield.
level 1 6 "color=c=0x102060:size=${W}x${H}:rate=30,drawbox=x='mod(40+t*50,iw)':y=180:w=20:h=20:color=0xffe9a8:t=fill,drawbox=x='mod(300-t*35,iw)':y=420:w=14:h=14:color=0xff6f91:t=fill" \
  "0.05*sin(2*PI*392*t)*(0.5+0.5*sin(2*PI*0.5*t))"
level 2 5 "cellauto=size=90x160:rate=30:rule=30:seed=11,scale=${W}:${H}:flags=neighbor,format=yuv420p,hue=h=40:s=2" \
  "0.08*sin(2*PI*if(lt(mod(t,1),0.5),330,440)*t)*exp(-mod(t,0.5)*5)"
level 3 4 "life=size=90x160:rate=30:mold=20:ratio=0.2:seed=5:death_color=#000010:life_color=#e0e8ff,scale=${W}:${H}:flags=neighbor" \
  "0.026*(sin(2*PI*196*t)+sin(2*PI*293.66*t))"
ls -l Balance
