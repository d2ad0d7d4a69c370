#pragma once

// Kinds of interstitial the host may show; the game asks for none yet, the host gets the value as an int.
enum ChartboostAdType : int {};
