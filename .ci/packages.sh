# Sourced by run.sh and test.sh: makes sure the Debian packages the build
# needs are installed. As root it installs what is missing (one apt-get
# update first); otherwise it prints the exact command and stops.

OSSWARD_PACKAGES=(cmake g++ pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  nlohmann-json3-dev libfontconfig-dev fonts-nanum fonts-dejavu-core libgtest-dev libgmock-dev
  libbenchmark-dev librsvg2-dev librsvg2-bin libfluidsynth-dev fluid-soundfont-gm libvorbis-dev
  libebur128-dev libpng-dev xvfb xauth libgl1-mesa-dri clang libclang-rt-14-dev python3 clang-format clang-tidy
  evilwm)
# evilwm: a small window manager, so the fullscreen test runs under a manager as well as without one.

ensure_packages() {
  local missing=()
  local p
  for p in "${OSSWARD_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update || return 1
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}" || return 1
  else
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
}
