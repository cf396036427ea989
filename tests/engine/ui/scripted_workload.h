/*
 * Stands in for a real workload in tests: each operation records its name in a call list and then
 * succeeds, fails, cancels or throws as a map of outcomes tells it. Tests fill the public fields
 * first, drive the object through the workload interface, and then read back the calls and
 * settings documents. Failure and cancellation are separate flags; a failure stays for the
 * object's life, while a cancellation lasts until the next run.
 */
#pragma once
// A workload whose every outcome is scripted, and which records the calls it gets.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/workload.h"

namespace vyre::ui::testing {

// The combined value sets both flags, so a test can see which one the caller reports. The two
// throwing values tell a std::exception from a thrown type outside that hierarchy.
enum class outcome { ok, failed, cancelled, failed_cancelled, throws_runtime_error, throws_int };

class scripted_workload : public workload {
public:
    // Outcomes per operation name ("init_synchronous", "init", "run", "deinit"); ok when unset.
    std::map<std::string, outcome> outcomes;
    std::string failure_detail = "scripted failure";
    bool settings_accepted = true;
    std::string settings_refusal = "settings refused";
    std::string result_text;

    // Every call in order, by operation name.
    std::vector<std::string> calls;
    std::vector<std::string> documents;

    void init_synchronous() override { perform("init_synchronous"); }
    void init() override { perform("init"); }
    void run() override {
        // Cleared before the scripted outcome is applied, so an earlier cancel does not reach this
        // run but a scripted cancellation does. The other operations leave the flag as it is.
        m_cancelled = false;
        perform("run");
    }
    void deinit() override { perform("deinit"); }
    void cancel() override {
        calls.push_back("cancel");
        m_cancelled = true;
    }
    bool is_cancelled() const override { return m_cancelled; }
    bool apply_settings(const std::string& document) override {
        calls.push_back("apply_settings");
        documents.push_back(document);
        if (!settings_accepted) {
            // A refusal shows only in the return value and the error text; has_failed() does not
            // change.
            m_result.detail = settings_refusal;
        }
        return settings_accepted;
    }
    bool has_failed() const override { return m_failed; }
    workload_result result() const override {
        // The text is put in at the time of the call, so a test may set result_text at any point
        // before it asks.
        workload_result copy = m_result;
        copy.text = result_text;
        return copy;
    }
    const char* error_message() const override { return m_result.detail.c_str(); }

private:
    void perform(const std::string& name) {
        // Recorded before the outcome is looked up, so a call that throws is listed too.
        calls.push_back(name);
        const auto scripted = outcomes.find(name);
        switch (scripted == outcomes.end() ? outcome::ok : scripted->second) {
        case outcome::ok:
            break;
        case outcome::failed:
            fail();
            break;
        case outcome::cancelled:
            m_cancelled = true;
            break;
        case outcome::failed_cancelled:
            fail();
            m_cancelled = true;
            break;
        case outcome::throws_runtime_error:
            throw std::runtime_error("boom");
        case outcome::throws_int:
            throw 7;
        }
    }
    void fail() {
        m_failed = true;
        m_result.set_error(failure_detail);
    }

    workload_result m_result;
    bool m_cancelled = false;
    bool m_failed = false;
};

} // namespace vyre::ui::testing
