#pragma once
// The ads' instances and the listeners of completed rewarded videos back to their start.
void ResetAdsState();
