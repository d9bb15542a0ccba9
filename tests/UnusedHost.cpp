// For test programs that read the engine's command table (captions and codes)
// but run no command: the table's procedures still need host operations to
// link, and these do nothing.
#include "Host.h"

void HostSetFieldText(HostWindow, int, const char*) {}
void HostPostCommand(HostWindow, int) {}
void HostShowWarning(HostWindow, const char*) {}
void HostBeep(HostWindow, unsigned, unsigned) {}
void HostOpenAbout(HostWindow) {}
void HostCloseWindow(HostWindow) {}
