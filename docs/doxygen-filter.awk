# Reads one public header and prints it with its plain // comments marked for Doxygen, so the
# reference is made from the headers' own comments while the headers keep the project's style:
#   - the comment block that opens the file describes the class it names ("CTreeCursor: ...")
#     when the file defines that class, and the file otherwise;
#   - a comment on lines of its own describes what follows it;
#   - a comment after a declaration on the same line (after ; or ,) describes that declaration.
# Comments already marked for Doxygen (///, member groups ///@{ ///@}) pass unchanged. No line
# is added or removed, so the line numbers in Doxygen's warnings are the header's own.
# usage: awk -f doxygen-filter.awk HEADER

# The classes and structures the header defines (not the ones it only declares), how many,
# and the last of them that has no comment of its own on the line before it.
function defined_classes(path,    line, previous, name) {
    while ((getline line < path) > 0) {
        if (line ~ /^(class|struct) [^;]*\{/) {
            name = line
            sub(/[ \t]*\{.*/, "", name)
            sub(/[ \t]*:.*/, "", name)
            sub(/.*[ \t]/, "", name)
            defined[name] = 1
            classes++
            if (previous !~ /^\/\//) uncommented = name
        }
        previous = line
    }
    close(path)
}

# What the opening block describes: the class its first line names ("CTreeCursor: ..."), or
# the only class of the file when that class has no comment of its own, or else the file.
function opening_subject(first,    name) {
    name = first
    sub(/^\/\/\/ /, "", name)
    sub(/:.*/, "", name)
    if (name in defined) return name
    if (classes == 1 && uncommented != "") return uncommented
    return ""
}

BEGIN {
    defined_classes(ARGV[1])
    opening = 1
}

# The opening block; its first line says what it documents (at the end of that line, where
# a structural command takes the rest of the line as its argument).
opening && /^\/\/([^\/]|$)/ {
    sub(/^\/\//, "///")
    if (FNR == 1) {
        subject = opening_subject($0)
        if (subject != "") {
            $0 = $0 " @class " subject
            file_left = 1
        } else {
            $0 = $0 " @file"
        }
    }
    print
    next
}
{ opening = 0 }

/^[ \t]*\/\/([^\/]|$)/ {
    sub(/\/\//, "///")
    print
    next
}

/[;,][ \t]+\/\/([^\/]|$)/ {
    sub(/[ \t]+\/\//, "  ///<")
    print
    next
}

{ print }

# A file whose opening block went to its class is still listed, with that class in it.
END {
    if (file_left) print "/** @file */"
}
