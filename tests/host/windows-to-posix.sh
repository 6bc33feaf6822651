#!/usr/bin/env bash
# A Windows program's output under Wine, read as a POSIX program's: its paths on drive Z: (the
# root of the POSIX system) with slashes, and the user's local application data named as such.
exec perl -pe 's{C:\\users\\[^\\\s]+\\AppData\\Local\\}{<local-app-data>\\}gi;
               s{(?:Z:|<local-app-data>)(\\[^\s"\x27:]*)}{ (my $path = $&) =~ s|^Z:||; $path =~ tr|\\\\|/|; $path }ge'
