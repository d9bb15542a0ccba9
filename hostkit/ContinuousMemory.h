// Continuous memory for the hosts that keep it in a file (the Qt window,
// kalvo-term, kalvo-cli --memory): the calculator's state read back at start
// and written again after the presses that changed it and at the end.
#pragma once

#include "KeptCalculator.h"
#include "StateFile.h"

#include <string>

class ContinuousMemory {
  public:
    // The memory in the file at `path`, in `folder`; "" leaves memory off.
    // With `fresh`, the file is not read: the calculator starts afresh, and
    // the next write replaces the file.
    ContinuousMemory(std::string path, StateFolder folder, bool fresh);

    // Call after kept.Start. Makes the file's memory the calculator's. A file
    // that cannot be trusted is set aside as PATH.bad and the calculator runs
    // on from its start. Returns what to say once, or "".
    std::string Recall(HostWindow window, KeptCalculator& kept);

    // Writes the memory when it changed since the last write. When the file
    // cannot be written, memory is off from then on; returns what to say once,
    // or "".
    std::string Keep(KeptCalculator& kept);

    bool On() const { return !path.empty(); }
    const std::string& Path() const { return path; }

  private:
    std::string path;
    StateFolder folder;
    bool fresh;
};
