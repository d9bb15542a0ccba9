#!/usr/bin/env bash
# Fails, naming the files, when clang-format 14 (with the root .clang-format)
# would change any C++ file of the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format)
"$format" --version | grep -q 'version 14\.' ||
    { echo "check-format: $format is not clang-format 14" >&2; exit 1; }
git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" --dry-run -Werror
