#pragma once
// Millisecond clock of one of three kinds.

namespace vyre {

class timer {
public:
    enum : int {
        system_time = 0,       // wall clock, ms since 1601
        multimedia_time = 1,   // timeGetTime; holds a 1 ms timer resolution while alive
        performance_counter = 2,
    };

    // Any other mode reads 0. Throws any_error "timeBeginPeriod failed" or
    // "QueryPerformanceCounter failed".
    explicit timer(int mode);
    ~timer();
    timer(const timer&) = delete;
    timer& operator=(const timer&) = delete;

    // Milliseconds of the timer's clock; fractional for the performance counter.
    double now() const;
    double elapsed() const { return now() - m_start; }
    double start() const { return m_start; }
    int mode() const { return m_mode; }

private:
    // Counts the timer among the live ones for exactly as long as it exists, also when the
    // timer's own construction fails afterwards.
    class registration {
    public:
        explicit registration(int mode);
        ~registration();
        registration(const registration&) = delete;
        registration& operator=(const registration&) = delete;

    private:
        int m_mode;
    };

    int m_mode;
    registration m_registration;
    double m_start;
};

} // namespace vyre
