/*
 * Keeps timestamped frame rates and draw-call counts in three parallel vectors and writes them as
 * XML; one index names one sample, so the vectors must grow and empty together.
 */
#include "engine/ui/monitoring_samples.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include <boost/date_time/posix_time/posix_time_io.hpp>

namespace vyre::ui {
namespace {

constexpr long minimum_spacing_us = 33;

} // namespace

bool monitoring_samples::add(boost::posix_time::ptime stamp, float fps, int draw_calls) {
    // The gap must exceed the minimum: 33 microseconds after the last sample is refused, 34 is
    // kept. An earlier stamp is refused too.
    if (!m_stamps.empty() && !(stamp - m_stamps.back() > boost::posix_time::microseconds(minimum_spacing_us))) {
        return false;
    }
    m_stamps.push_back(stamp);
    m_fps.push_back(fps);
    m_draw_calls.push_back(draw_calls);
    return true;
}

void monitoring_samples::clear() {
    m_stamps.clear();
    m_fps.clear();
    m_draw_calls.clear();
}

std::string monitoring_samples::xml() const {
    std::ostringstream text;
    // The locale owns the facet.
    text.imbue(std::locale(text.getloc(), new boost::posix_time::time_facet("%Y-%m-%dT%H:%M:%S.%f")));
    text << "<monitoring_data>\n";
    for (std::size_t i = 0; i < m_stamps.size(); ++i) {
        text << "    <sample><timestamp>" << m_stamps[i] << "</timestamp><fps>" << float_text(m_fps[i])
             << "</fps><drawcalls>" << m_draw_calls[i] << "</drawcalls></sample>\n";
    }
    text << "</monitoring_data>\n";
    return text.str();
}

std::string float_text(float value) {
    char buffer[32];
    // Nine significant digits tell any two floats apart: 59.94f comes out as 59.9399986.
    std::snprintf(buffer, sizeof buffer, "%.*g", 9, static_cast<double>(value));
    return buffer;
}

} // namespace vyre::ui
