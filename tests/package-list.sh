# shellcheck shell=bash
# Sourced by .ci/run and tests/docs.sh, the one reading of
# docs/debian-packages.txt: CI installs the groups the docs' checks see.
#
# package_groups FILE: each group as "NAME|PACKAGE PACKAGE ...", in the
# file's order, "architectures" among them. Fails, naming each line, where
# a line that is neither blank nor a comment is no group: a name, a colon
# and one or more packages, each named as Debian names them (an
# architecture after a colon), and no name twice.
package_groups() {
    awk 'function bad(why) { printf "%s:%d: %s: %s\n", FILENAME, FNR, why, $0 >"/dev/stderr"; failed = 1 }
         /^[[:space:]]*(#|$)/ { next }
         !match($0, /^[a-z0-9][a-z0-9-]*:/) { bad("no group name and colon"); next }
         { name = substr($0, 1, RLENGTH - 1); n = split(substr($0, RLENGTH + 1), word, /[[:space:]]+/)
           packages = ""; wrong = ""
           for (i = 1; i <= n; i++)
               if (word[i] ~ /^[a-z0-9][a-z0-9+.-]+(:[a-z0-9]+)?$/) packages = packages " " word[i]
               else if (word[i] != "") wrong = wrong " " word[i]
           if (wrong != "") bad("no package name:" wrong)
           else if (packages == "") bad("a group with no package")
           else if (name in seen) bad("a second group " name)
           else print name "|" substr(packages, 2)
           seen[name] = 1 }
         END { exit failed }' "$1"
}
