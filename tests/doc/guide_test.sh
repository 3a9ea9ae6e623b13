#!/usr/bin/env bash
# The newcomer's guide names only what is there: a reader who looks up a name
# of its glossaries, a path or a test it gives, finds it in the tree.
set -euo pipefail
source_dir=$1
guide=$source_dir/doc/ARCHITECTURE.md
code=(app game platform rules shell assets)
failures=()

# Backticked tokens of `text`, one a line.
tokens() { grep -o '`[^`]*`' | tr -d '`'; }

# The glossaries' tables: every code name in them is a word of the code.
glossaries=$(sed -n '/^## The game.s own names/,/^## Behaviours/p' "$guide" | grep '^| ')
while read -r token; do
    case "$token" in
    */*) continue ;; # paths: below
    esac
    for word in ${token//::/ }; do
        [[ $word =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || continue
        (cd "$source_dir" && grep -rqw --include='*.h' --include='*.cpp' -- "$word" "${code[@]}") ||
            failures+=("glossary name '$word' is nowhere in ${code[*]}")
    done
done < <(tokens <<<"$glossaries" | sort -u)

# Every path the guide gives exists; a bare file name exists somewhere.
while read -r token; do
    if [[ $token =~ ^(app|game|platform|rules|shell|assets|tools|tests|bench|dist|doc|scripts)/[^\ ]*$ ]]; then
        [ -e "$source_dir/$token" ] || failures+=("path '$token' does not exist")
    elif [[ $token =~ ^[a-z_]+\.(h|cpp|sh)$ ]]; then
        [ -n "$(find "$source_dir" -path "$source_dir/build*" -prune -o -name "$token" -print -quit)" ] ||
            failures+=("file '$token' does not exist")
    fi
done < <(tokens <"$guide" | sort -u)

# Every test the guide names is a test of the suites.
while read -r token; do
    suite=${token%%.*}
    name=${token#*.}
    grep -rqE "^TEST(_F|_P)?\($suite, $name\)|add_test\(NAME $suite\.$name\$" "$source_dir/tests" ||
        failures+=("test '$token' does not exist")
done < <(tokens <"$guide" | grep -E '^[A-Z][A-Za-z0-9]*\.[A-Z][A-Za-z0-9]*$' | sort -u)

if [ ${#failures[@]} -gt 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}" >&2
    exit 1
fi
echo "every name, path and test of the guide is in the tree"
