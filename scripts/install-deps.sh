#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the player need.
# Quick when everything is already there: apt runs only for what is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build ccache mold pkg-config clang
  # libFuzzer and the sanitizer runtimes for the clang fuzz build
  libclang-rt-14-dev
  # the shader language's scanner and parser are generated at build time
  flex bison
  # tests and benchmarks; oneTBB, jemalloc and pixman are the benchmarks' peers only
  libgtest-dev libgmock-dev libbenchmark-dev libtbb-dev libjemalloc-dev libpixman-1-dev
  # window, input, audio device
  libsdl2-dev xvfb xauth
  # audio decoders (MPEG, Ogg Vorbis with its encoder, tracker modules); LAME writes the MP3 test fixtures
  libmpg123-dev libvorbis-dev libxmp-dev libmp3lame-dev
  # OpenGL ES through EGL with Mesa's software renderer
  libegl-dev libgles-dev libgl1-mesa-dri libegl-mesa0
  # physics
  libbullet-dev libbox2d-dev
  # images, fonts, compression (libdeflate writes the player's PNG frames); fontconfig lists the system's fonts, the DejaVu fonts serve its tests
  libpng-dev libjpeg62-turbo-dev zlib1g-dev libdeflate-dev libfreetype-dev lzma-dev libfontconfig-dev fonts-dejavu-core
  # the login views' faces (Open Sans regular and condensed bold); the pages' oblique and italic DejaVu faces
  fonts-open-sans fonts-dejavu-extra
  # the demo's SVG drawings, rasterised into its sprite atlas when the demo is compiled
  librsvg2-dev
  # xz's liblzma: only the LZMA decode benchmark measures against it
  liblzma-dev
  # ASTC texture decoding (and the encoder that makes the test images)
  libastcenc-dev
  # tessellation (library only: our own header declares its calls)
  libtess2-tulip-5.4
  # networking, data and crypto
  libprotobuf-dev protobuf-compiler libenet-dev libsparsehash-dev
  libssl-dev libcurl4-openssl-dev libpugixml-dev libfmt-dev
  # UUIDs of the cloud client; JSON for the scene compiler and the baseline of the client JSON benchmark
  uuid-dev nlohmann-json3-dev
  # loopback HTTP(S) servers of the networked tests
  libcpp-httplib-dev
  # web pages: litehtml (with gumbo) lays them out, cairo draws them; duktape runs their scripts
  # (compiled from the source the package ships, with its execution check: patch applies our changes)
  liblitehtml-dev libgumbo-dev libcairo2-dev duktape-dev patch
  # H.264 video: encoded by the video writer (BSD-licensed), decoded by the player where libavcodec is absent
  libopenh264-dev
  # libavcodec decodes H.264 in OpenH264's stead where it is there, and a video's AAC sound: its
  # headers at build time, the library opened at run time (never linked)
  libavcodec-dev libavcodec59
  # pixel format conversions on the CPU (the recorder's frames to the encoder's planes; a video's
  # 4:2:2 and 4:4:4 pictures made 4:2:0)
  libyuv-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
