# Sourced by the other scripts: require_packages PACKAGE... installs the
# Debian packages that are missing (as root, with apt-get) or, for another
# user, names them and stops.
require_packages()
{
    local missing=()
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages (run as root, or install them): ${missing[*]}" >&2
        exit 1
    fi
}
