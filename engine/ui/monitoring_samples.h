#pragma once
// The monitoring record of a stage: one sample per measured frame (local time stamp,
// window frame rate, draw calls), and the XML the result carries them in.
#include <cstddef>
#include <string>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

namespace vyre::ui {

class monitoring_samples {
public:
    // Keeps the sample unless the last one is at most 33 microseconds older, so that frames
    // faster than the clock's resolution do not crowd the record. Returns whether it kept it.
    bool add(boost::posix_time::ptime stamp, float fps, int draw_calls);
    void clear();

    std::size_t size() const { return m_stamps.size(); }
    bool empty() const { return m_stamps.empty(); }

    // "<monitoring_data>\n", one "    <sample>...</sample>\n" line per sample, then
    // "</monitoring_data>\n". Time stamps are "%Y-%m-%dT%H:%M:%S.%f", rates "%.9g".
    std::string xml() const;

private:
    std::vector<boost::posix_time::ptime> m_stamps;
    std::vector<float> m_fps;
    std::vector<int> m_draw_calls;
};

// "%.9g" of an f32: the shortest text that reads back as the same float ("nan", "inf").
std::string float_text(float value);

} // namespace vyre::ui
