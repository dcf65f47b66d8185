#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game window.  Arguments go to the game.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/tools/bootstrap.sh"
gh_install_packages
gh_build "$GH_ROOT/build" -- grimhollow
exec "$GH_ROOT/build/grimhollow" --assets "$GH_ROOT/assets" "$@"
