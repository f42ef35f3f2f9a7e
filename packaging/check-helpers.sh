# Shared by the package checks, sourced by each: how a check fails, and how it is skipped
# (exit 77, which CTest reports as skipped) where a tool it needs is not installed.
skip_status=77

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

need_tool() {
    if ! command -v "$1" >/dev/null 2>&1; then
        echo "skipped: $1 not found (install $2)"
        exit "$skip_status"
    fi
}
