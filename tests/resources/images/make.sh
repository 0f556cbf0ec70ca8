#!/bin/sh
# Makes the images beside it with ImageMagick, so that the readers are tested against another program's files.
# Each is 16 by 16 texels in four quarters: red and green above blue and white. With alpha, the white is half clear.
set -eu
cd "$(dirname "$0")"

quarters() {
    white=$1
    shift
    convert -size 8x8 \( xc:red xc:lime +append \) \( xc:blue "xc:$white" +append \) -append -strip -depth 8 "$@"
}
clear_white='#FFFFFF80'

quarters white -type TrueColor -flip -orient BottomLeft -compress None rgb.tga
quarters "$clear_white" -type TrueColorAlpha -flip -orient BottomLeft -compress RLE alpha_runs.tga
quarters white -type TrueColor -orient TopLeft -compress None top_down.tga
quarters white -type Palette -define pcx:bit-depth=8 palette.pcx
quarters white -interlace PNG PNG24:interlaced.png
quarters "$clear_white" PNG32:alpha.png
quarters '#FFFFFF00' PNG8:keyed_palette.png
quarters white -colorspace Gray -define png:color-type=0 -define png:bit-depth=8 grey.png
quarters white -depth 16 PNG48:deep.png
quarters white -quality 98 -sampling-factor 1x1 -type TrueColor baseline.jpg
quarters white -quality 98 -sampling-factor 1x1 -type TrueColor -interlace JPEG progressive.jpg
quarters white -colorspace Gray grey.jpg
