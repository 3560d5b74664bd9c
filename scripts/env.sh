# Shared settings of the project scripts; sourced, not run.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export WINEPREFIX="${WINEPREFIX:-$ROOT/.wine}"
export WINEARCH=win32
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree=;mshtml=}"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
DIST_DIR="${DIST_DIR:-$ROOT/dist}"

# One cleanup chain for the script that sources this file: on_exit adds a command, and on exit (or Ctrl-C)
# the commands run last-added first. A script never sets its own EXIT trap, so nothing replaces another's.
CLEANUP=()
run_cleanup() {
    local i
    for ((i = ${#CLEANUP[@]} - 1; i >= 0; i--)); do
        eval "${CLEANUP[i]}" || true
    done
    CLEANUP=()
}
on_exit() {
    CLEANUP+=("$1")
    trap run_cleanup EXIT
    trap 'exit 130' INT TERM
}

# The Windows form of a Unix path, through Wine's Z: drive.
winpath() {
    local path
    path="$(realpath -m "$1")"
    echo "Z:${path//\//\\}"
}

# Makes the Wine prefix $WINEPREFIX when it does not exist yet (32-bit, windows unmanaged), as every test
# expects it; end-to-end tests that need fresh prefixes make their template with it too.
make_prefix() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$WINEPREFIX"
        if ! wineboot -i >"$WINEPREFIX/wineboot.log" 2>&1; then
            echo "making the Wine prefix $WINEPREFIX failed (wineboot -i); its output:" >&2
            tail -n 40 "$WINEPREFIX/wineboot.log" >&2
            return 1
        fi
        wineserver -w
    fi
    # Without a window manager, managed windows stall on every hide; keep them unmanaged.
    if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver -w
    fi
    install_marlett
}

# Wine draws the caption buttons (minimise, maximise, close) and other frame glyphs in Marlett. This Wine looks
# for its own fonts in a folder it names "<data folder>\..\fonts", a path the file system refuses (a ".." in
# a Windows path), so none of the fonts the distribution ships for it (fonts-wine) is ever found and title
# bars show the Marlett letters "0 1 r" in a fallback font. Marlett goes where Windows keeps it, the prefix's
# Fonts folder. Only Marlett: the text fonts stay the ones every layout and picture has been made with.
WINE_FONTS_DIR="${WINE_FONTS_DIR:-/usr/share/wine/fonts}"
install_marlett() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    [ -f "$fonts/marlett.ttf" ] && return 0
    if [ ! -f "$WINE_FONTS_DIR/marlett.ttf" ]; then
        echo "Wine's Marlett font is missing ($WINE_FONTS_DIR/marlett.ttf; package fonts-wine)" >&2
        return 1
    fi
    mkdir -p "$fonts"
    cp "$WINE_FONTS_DIR/marlett.ttf" "$fonts/marlett.ttf"
}

# Registers the built sender machine-wide in the project's prefix, as regsvr32 from an elevated prompt does.
register_sender() {
    if ! wine regsvr32 /s "$(winpath "$DIST_DIR/Kestrow.dll")" </dev/null >/dev/null 2>&1; then
        echo "registering $DIST_DIR/Kestrow.dll in $WINEPREFIX failed" >&2
        return 1
    fi
}

# Starts a private X server when there is no display, and keeps it for this shell: it and the Wine server
# that served its windows are stopped when the script ends.
ensure_display() {
    if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
        return 0
    fi
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            sleep 0.1
        done
        on_exit 'wineserver -k 2>/dev/null; kill $XVFB_PID 2>/dev/null'
        return 0
    done
    echo "no free X display number" >&2
    return 1
}
