#pragma once
// How a loader reports progress to whoever shows it (the loading screen).
#include <string>

namespace vyre {

class progress_report {
public:
    virtual ~progress_report() = default;
    // Asks for the display to be redrawn when it next gets the chance.
    virtual void request_redraw() = 0;
    // Asks for a redraw without waiting for the next chance.
    virtual void force_redraw() = 0;
    // `count` units of work were done since the last call.
    virtual void step(int count) = 0;
    // A line of text about the load; counts as one step.
    virtual void message(const std::string& text) = 0;

protected:
    progress_report() = default;
    progress_report(const progress_report&) = default;
    progress_report& operator=(const progress_report&) = default;
};

// For loads that nobody watches.
class null_progress_report : public progress_report {
public:
    void request_redraw() override {}
    void force_redraw() override {}
    void step(int) override {}
    void message(const std::string&) override {}
};

} // namespace vyre
