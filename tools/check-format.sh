#!/usr/bin/env bash
# Fails, naming the files, when a file of the repository is not formatted as
# the project formats it: C++ and JavaScript by clang-format 14 with the root
# .clang-format, shell scripts by shfmt with four-space indents.
#   tools/check-format.sh [--fix]   --fix formats them in place instead
set -euo pipefail
cd "$(dirname "$0")/.."
fail() {
    echo "check-format: $*" >&2
    exit 1
}
format=$(command -v clang-format-14 || command -v clang-format)
"$format" --version | grep -q 'version 14\.' || fail "$format is not clang-format 14"
command -v shfmt >/dev/null || fail "shfmt is missing (tools/install-deps.sh installs it)"
if [ "${1:-}" = --fix ]; then
    git ls-files -z '*.cpp' '*.h' '*.js' '*.mjs' | xargs -0 "$format" -i
    git ls-files -z '*.sh' .ci/run | xargs -0 shfmt -i 4 -w
else
    git ls-files -z '*.cpp' '*.h' '*.js' '*.mjs' | xargs -0 "$format" --dry-run -Werror
    git ls-files -z '*.sh' .ci/run | xargs -0 shfmt -i 4 -d
fi
