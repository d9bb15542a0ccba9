#include "ContinuousMemory.h"

#include "StateText.h"

#include <utility>

ContinuousMemory::ContinuousMemory(std::string path, StateFolder folder, bool fresh)
    : path(std::move(path)), folder(folder), fresh(fresh) {}

std::string ContinuousMemory::Recall(HostWindow window, KeptCalculator& kept) {
    if (!On() || fresh) return "";
    const StateFileRead read = ReadStateFile(path);
    if (read.outcome == FileRead::Missing) return "";
    std::string why = read.why;
    if (read.outcome == FileRead::Read) {
        KeptState state;
        const StateProblem problem = ReadStateText(read.text, state);
        if (problem == StateProblem::None) {
            kept.Recall(window, state);
            kept.MarkKept();
            return "";
        }
        why = DescribeStateProblem(problem);
    }
    std::string message = "The memory in " + path + " could not be used (" + why + ")";
    std::string setAside;
    if (!SetAsideStateFile(path, setAside)) {
        message += " nor set aside (" + setAside + "): memory is off.";
        path.clear();
        return message;
    }
    return message + ": Kalvo starts afresh and keeps the file as " + path + ".bad.";
}

std::string ContinuousMemory::Keep(KeptCalculator& kept) {
    if (!On() || !kept.Unkept()) return "";
    std::string why;
    if (!WriteStateFile(path, FormatStateText(kept.Memory()), folder, why)) {
        std::string message = "Memory is off: " + path + " cannot be written (" + why + ").";
        path.clear();
        return message;
    }
    kept.MarkKept();
    return "";
}
