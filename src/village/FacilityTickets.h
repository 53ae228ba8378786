#pragma once

// The facility actions of talk choices 27 and 40 (tickets 3310 and 3300).
// They do nothing until the facility rules are built.
inline void FacilityTicketTalkA() {}
inline void FacilityTicketTalkB() {}
