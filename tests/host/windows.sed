# The lines of a transcript that the Windows program words in its platform's own way: the system's
# reason for a module it cannot load or a read that fails, the home by default, and file modes,
# which Windows does not have (its replace keeps the file's access list instead).
s|^\(sightlines-host: cannot load plug-in <work>/missing.so:\) .*|\1 Module not found|
s|^home: <work>/userhome/\.local/share/|home: <local-app-data>/|
s|^settings: 640, link: |settings: 644, link: |
# Output cut by a file size limit is not tried under Wine, whose server the limit stops as well.
/^session into a file that stops growing: /,+1d
# A file whose read fails (Linux's, through Wine's drive of the root): Wine words the reason its own way.
s|^\(sightlines-host: /proc/self/mem: cannot be read:\) Input/output error$|\1 Invalid argument|
