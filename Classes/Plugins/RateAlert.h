#pragma once
// The rate-the-game alert: a message box with a cancel button and one action
// button. While it is up the frame waits. The answer goes to the receiver this
// call names, as "OnButtonPressed" with "0" for cancel and "1" for the action
// (nothing when no box could be shown).

void ShowRateAlert(const char* title, const char* message, const char* actionButton, const char* cancelButton,
                   const char* receiverObject);
