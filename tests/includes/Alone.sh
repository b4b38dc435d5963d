#!/usr/bin/env bash
# One source or header of ours compiled alone, syntax and types only: the Ninja file that
# CheckIncludes.cmake writes runs this once per file.
#
#   Alone.sh <work folder> <stamp> <c|c++> <source|header> <sets|plain> <file> <covered header>
#            <compiler> <flags...>
#
# Most of each such compile is spent reading the same system headers (Qt, the standard library,
# GoogleTest). A C++ file that reads every file of one of the header sets below anyway, through its
# own includes or those of the headers it includes, reads that set first from a precompiled header:
# the set then brings in nothing the file would not read without it, so it can hide no missing
# include. Which files a file reads, and which a set reads, the preprocessor says (-M) with the
# file's flags; a file that misses any file of a set does not take that set. A source whose first
# line includes its own header checks that header too (the covered header, else -): there the set
# must also be one the header alone reads, or the set would stand in for an include the header
# lacks. A file (or covered header) with code above its last include takes no set. A set is precompiled
# once for each kind of flags (all but the include folders and our own macros, and GoogleTest's
# only for a set that holds it) the first time a file takes it. Where the compiler finds a precompiled header unfit for a file's flags, it reads
# the set's headers as text instead: slower, the same result. "plain" compiles every file as it
# is: with many compiles side by side, loading the precompiled headers (100 to 200 MB each) costs
# more than it saves. On success the stamp is touched, and its dependency file lets Ninja skip the
# file next time until it or what it reads changes.
set -euo pipefail
export LC_ALL=C
work="$1" stamp="$2" language="$3" kind="$4" mode="$5" file="$6" covers="$7"
shift 7

if [ "$kind" = header ]; then
    what=(-include "$file" -x "$language" /dev/null)
else
    what=("$file")
fi

# The header sets, the largest first (each header with all it includes): a file takes the first
# set whose every file it reads. They are the headers most of our sources and tests read anyway.
sets=(
    "widgets_test:QtWidgets/qframe.h QtGui/qevent.h QtCore/qlocale.h gtest/gtest.h"
    "object_test:QtCore/qobject.h gtest/gtest.h"
    "widgets:QtWidgets/qwidget.h"
    "object:QtCore/qobject.h"
    "colour:QtGui/qcolor.h"
    "string:QtCore/qstring.h"
)

# The files a compile reads, one per line, sorted, from a dependency file of the preprocessor.
files_read() {
    sed -e 's/^[^:]*://' -e 's/\\$//' "$1" | tr -s ' \t' '\n\n' | sed '/^$/d' | sort -u
}

# Whether the file holds code above its last include (a line that is neither blank, a comment nor
# a preprocessor line): that code could use a name only a later include declares, which a set read
# first would hide. Such a file is compiled as it is.
code_above_includes() {
    awk '
        continued { continued = /\\$/; next }
        in_comment { if (index($0, "*/")) in_comment = 0; next }
        { sub(/^[ \t]+/, "") }
        /^$/ || /^\/\// { next }
        /^\/\*/ { if (!index(substr($0, 3), "*/")) in_comment = 1; next }
        /^#/ { if (/^#[ \t]*include/) last = NR; continued = /\\$/; next }
        !first { first = NR }
        END { exit !(first && first < last) }
    ' "$1"
}

pre=()
taken=none
if [ "$mode" = sets ] && [ "$language" = c++ ] && ! code_above_includes "$file" &&
    { [ "$covers" = - ] || ! code_above_includes "$covers"; }; then
    mkdir -p "$work/pch"
    reads="$work/$stamp.reads"
    # With a covered header, what the header alone reads (all of it the source reads too).
    read_what=("${what[@]}")
    [ "$covers" = - ] || read_what=(-include "$covers" -x c++ /dev/null)
    if "$@" -M -MT x -MF "$reads.d" "${read_what[@]}" 2>/dev/null; then
        files_read "$reads.d" >"$reads"
        key=()
        skip=0
        for a in "$@"; do
            if [ $skip -eq 1 ]; then
                skip=0
                continue
            fi
            case "$a" in
                -I | -isystem | -iquote | -idirafter) skip=1 ;;
                -I* | -DPW_* | -DQT_*_LIB | -DQT_TESTCASE_*) ;;
                *) key+=("$a") ;;
            esac
        done
        family="$(printf '%s\n' "${key[@]}" | md5sum | cut -c1-16)"
        # GoogleTest's own macros matter only to the sets that hold it: the others are precompiled
        # without them and shared by the libraries and the test programs (a precompiled header
        # made with a macro the file lacks is not used, one made without a macro it has is).
        plain_family="$(printf '%s\n' "${key[@]}" | grep -v '^-DGTEST_' | md5sum | cut -c1-16)"
        plain_flags=()
        for a in "$@"; do
            case "$a" in
                -DGTEST_*) ;;
                *) plain_flags+=("$a") ;;
            esac
        done
        for entry in "${sets[@]}"; do
            name="${entry%%:*}"
            case "$entry" in
                *gtest/*) base="$work/pch/$family-$name" set_flags=("$@") ;;
                *) base="$work/pch/$plain_family-$name" set_flags=("${plain_flags[@]}") ;;
            esac
            # The files the set reads (the set's own header left out), once per kind of flags.
            if [ ! -f "$base.reads" ]; then
                (
                    flock 9
                    if [ ! -f "$base.reads" ]; then
                        for header in ${entry#*:}; do echo "#include <$header>"; done >"$base.h"
                        if "${set_flags[@]}" -M -MT x -MF "$base.reads.d" -x c++-header "$base.h" 2>/dev/null; then
                            files_read "$base.reads.d" | grep -vxF "$base.h" >"$base.reads.new"
                            mv "$base.reads.new" "$base.reads"
                        fi
                    fi
                ) 9>"$base.reads.lock" || true
            fi
            if [ -f "$base.reads" ] && [ -z "$(comm -23 "$base.reads" "$reads")" ]; then
                # Precompiled by the first file that takes it; while that runs, the others read
                # the headers as they are rather than wait.
                if [ ! -f "$base.h.gch" ]; then
                    (
                        flock -n 9 || exit 0
                        if [ ! -f "$base.h.gch" ]; then
                            "${set_flags[@]}" -x c++-header "$base.h" -o "$base.h.gch.new" &&
                                mv "$base.h.gch.new" "$base.h.gch"
                        fi
                    ) 9>"$base.gch.lock" || true
                fi
                if [ -f "$base.h.gch" ]; then
                    pre=(-include "$base.h")
                    taken="$name"
                fi
                break
            fi
        done
    fi
fi

echo "$taken" >"$work/$stamp.set"
"$@" "${pre[@]}" -fsyntax-only -MD -MT "$stamp" -MF "$work/$stamp.d" "${what[@]}"
touch "$work/$stamp"
