/*
 * Empty definitions let callers log events, timers and screens unconditionally; the arguments are
 * discarded.
 */
#include "shell/AnalyticsHelper.h"

void AnalyticsHelper::init() {}
void AnalyticsHelper::logEvent(const std::string&, const std::string&, const std::string&, int) {}
void AnalyticsHelper::logTimer(const std::string&, int, const std::string&, const std::string&) {}
void AnalyticsHelper::logScreen(const std::string&) {}
