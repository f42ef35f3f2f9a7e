#!/usr/bin/env bash
# Builds Qt for Windows (MinGW-w64, posix threads) from Debian's own qt6-base source, of
# the version of Debian's host tools (moc, rcc, uic run on the build machine and must
# match), once: the result goes into a cache folder outside the repository, named after
# that version and a hash of the configure flags and the toolchain file, and is reused
# while it is there. Prints the folder on standard output; the build's log goes to a file
# beside it.
#
# Usage: build-qt.sh TOOLCHAIN_FILE
set -euo pipefail

toolchain=$(realpath "$1")
jobs=${LIROVAN_QT_JOBS:-8}
cache=${LIROVAN_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lirovan}

# Debian's version of the host tools, e.g. 6.4.2+dfsg-10; the source must be that one.
debian_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
qt_version=${debian_version%%+*}

# Only what the programs use: Core, Gui, Widgets and Test, the Windows platform plugin and
# its style. Debian removed wintab from its source (no tablet events); the windows plugin
# does not build with dynamic OpenGL in 6.4 ("QOpenGLStaticContext has not been
# declared"), and it does not link with DirectWrite 3.
qt_flags=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_textmarkdownreader=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_tabletevent=OFF
    -DINPUT_opengl=no
    -DFEATURE_dynamicgl=OFF
    -DFEATURE_directwrite3=OFF
)

key=$( {
    printf '%s\n' "$debian_version" "${qt_flags[@]}"
    cat "$toolchain"
} | sha256sum | cut -c1-12)
prefix=$cache/qt-mingw-$qt_version-$key
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/work-$qt_version-$key
log=$cache/qt-mingw-$qt_version-$key.log
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Building Qt $qt_version for Windows into $prefix (log: $log)" >&2

# Debian's source of exactly that version, through a source list of our own: the
# machine's apt configuration stays as it is.
mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1)
mirror=${mirror:-http://deb.debian.org/debian}
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial"
echo "deb-src $mirror $codename main" >"$apt_dir/sources.list"
# Lists and caches of its own too, so that no root is needed.
mkdir -p "$apt_dir/cache/archives/partial"
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o APT::Sandbox::User="$(id -un)")
{
    apt-get "${apt_options[@]}" update
    (cd "$work" && apt-get "${apt_options[@]}" source --download-only "qt6-base=$debian_version")
    # Applies Debian's patches, as its own package build does.
    (cd "$work" && dpkg-source -x ./*.dsc source)

    cmake -S "$work/source" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${qt_flags[@]}"
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
} >"$log" 2>&1 || {
    tail -n 30 "$log" >&2
    echo "The Qt build failed; the whole log is in $log" >&2
    exit 1
}

# Qt's own texts are not built here; Debian's of the same version serve on every platform.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"

touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
