#include "argument_mode.hpp"

#include "count_text.hpp"
#include "line_forms.hpp"

namespace reckon::cli {

// Flattened, as the filter's loop is: a call with many arguments spends its time on the path of
// one count, which is compiled into this loop whole.
[[gnu::flatten]] outcome run_argument_mode(const char* const* first, const char* const* last,
                                           output_buffer& output) noexcept {
    for (const char* const* argument = first; argument != last; ++argument) {
        char* const line = output.reserve(long_form_room);
        if (line == nullptr) {
            return output.write_failure();
        }
        calendar_date date{};
        date.minutes = read_count(*argument);
        to_calendar(date);
        output.commit(write_long_form(line, date));
    }
    if (!output.flush()) {
        return output.write_failure();
    }
    return {};
}

}  // namespace reckon::cli
