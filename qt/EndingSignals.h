// SIGTERM and SIGHUP end the program as closing its window does: the event
// loop quits, so that what the window keeps is written first.
#pragma once

class QObject;

// Call once, with the application running its event loop afterwards.
void QuitOnEndingSignals(QObject* parent);
