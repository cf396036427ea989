#pragma once
// A host link: something that drives a workload until it says it is done.
namespace vyre::ui {

class workload;

class communication {
public:
    virtual ~communication() = default;
    virtual void run(workload& driven) = 0;
    virtual bool should_stop() const = 0;
    virtual void work_extra() = 0;
};

} // namespace vyre::ui
