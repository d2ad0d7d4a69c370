/*
 * Empty definitions let callers request ads anywhere; no call shows one.
 */
#include "shell/ChartBoostHelper.h"

void ChartBoostHelper::init() {}
void ChartBoostHelper::showAds() {}
void ChartBoostHelper::showGameOverAds() {}
void ChartBoostHelper::showDefaultAds() {}
void ChartBoostHelper::showMoreGamesAds() {}
