#pragma once
// The fortune teller of the larger inn (its menu option 4): the fee, the
// question, the fortune in her window and a member's remark. Returns to the
// inn's menu; a quest page that takes the fortune sets the inn's fortune
// flag instead.

void FortuneTellerService();
