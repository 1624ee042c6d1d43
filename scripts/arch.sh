# Sourced by the scripts and by cmake/wine-run: which Windows architecture this
# machine's Wine can run, and where each architecture's build lives.
#
# The shipped setup.exe is always the 32-bit build in <build>. Where the kernel runs no
# 32-bit programs (32-bit emulation off), 32-bit Wine cannot start, so the Wine suites,
# the demo and the benchmarks use a 64-bit build of the same sources in <build>/x64.
#
#   LVFX_ARCH=32|64   force an architecture (32 where it cannot run is an error)
#   LVFX_NO_32BIT=1   answer "no 32-bit" as such a machine would (to walk that path here)

# True when a 32-bit Linux program starts here. The probe is a 96-byte i386 ELF that
# exits with 7 through int 0x80, written on the spot so no 32-bit toolchain is needed.
lvfx_runs_32bit() {
  [ "${LVFX_NO_32BIT:-0}" = 1 ] && return 1
  if [ -z "${LVFX_RUNS_32BIT:-}" ]; then
    local probe rc=1
    probe=$(mktemp "${TMPDIR:-/tmp}/lvfx-probe32.XXXXXX") || return 1
    printf '\177ELF\001\001\001\000\000\000\000\000\000\000\000\000\002\000\003\000\001\000\000\000\124\200\004\010\064\000\000\000\000\000\000\000\000\000\000\000\064\000\040\000\001\000\000\000\000\000\000\000\001\000\000\000\000\000\000\000\000\200\004\010\000\200\004\010\140\000\000\000\140\000\000\000\005\000\000\000\000\020\000\000\270\001\000\000\000\273\007\000\000\000\315\200' >"$probe"
    chmod +x "$probe"
    "$probe" 2>/dev/null || rc=$?
    rm -f "$probe"
    LVFX_RUNS_32BIT=no
    [ "$rc" = 7 ] && LVFX_RUNS_32BIT=yes
    export LVFX_RUNS_32BIT
  fi
  [ "$LVFX_RUNS_32BIT" = yes ]
}

# Prints 32 or 64: the architecture the Wine runs use. Fails with one line when
# LVFX_ARCH asks for what this machine cannot run.
lvfx_arch() {
  case "${LVFX_ARCH:-}" in
    32)
      lvfx_runs_32bit && { echo 32; return 0; }
      echo "LVFX_ARCH=32: this machine's kernel runs no 32-bit programs (32-bit emulation is off), so 32-bit Wine cannot start; use LVFX_ARCH=64" >&2
      return 1 ;;
    64) echo 64 ;;
    "") if lvfx_runs_32bit; then echo 32; else echo 64; fi ;;
    *) echo "LVFX_ARCH must be 32 or 64, not '$LVFX_ARCH'" >&2; return 1 ;;
  esac
}

# The build tree of an architecture under the main build folder.
lvfx_tree() {  # ARCH BUILD
  if [ "$1" = 32 ]; then echo "$2"; else echo "$2/x64"; fi
}

# Configures the tree of an architecture (the 64-bit one knows where the shipped file is).
lvfx_configure() {  # ARCH BUILD ROOT
  local tree
  tree=$(lvfx_tree "$1" "$2")
  if [ "$1" = 32 ]; then
    cmake -S "$3" -B "$tree" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE="$3/cmake/mingw-i686.cmake" >/dev/null
  else
    cmake -S "$3" -B "$tree" -G Ninja --no-warn-unused-cli -DCMAKE_TOOLCHAIN_FILE="$3/cmake/mingw-x86_64.cmake" \
      -DLVFX_SHIPPED_SETUP="$2/bin/setup.exe" >/dev/null
  fi
}

# Builds TARGETs (everything when none are named) in the tree of ARCH; the shipped
# 32-bit setup.exe is built whichever ARCH it is.
lvfx_build() {  # ARCH BUILD ROOT [TARGET...]
  local arch=$1 build=$2 root=$3
  shift 3
  lvfx_configure 32 "$build" "$root"
  if [ "$arch" = 64 ]; then
    cmake --build "$build" --target setup
    lvfx_configure 64 "$build" "$root"
  fi
  cmake --build "$(lvfx_tree "$arch" "$build")" ${1:+--target "$@"}
}

lvfx_arch_words() {  # ARCH
  if [ "$1" = 32 ]; then echo "32-bit build under 32-bit Wine"; else echo "64-bit build under 64-bit Wine"; fi
}
