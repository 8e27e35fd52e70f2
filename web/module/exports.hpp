// What the page's module gives JavaScript: functions of numbers and addresses in its memory,
// exported under their own names. They are the only way in to the program's code from the page.
#pragma once

#define RECKON_PAGE_EXPORT(name) \
    extern "C" __attribute__((export_name(#name), visibility("default")))
