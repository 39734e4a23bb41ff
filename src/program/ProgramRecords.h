#pragma once
// The game's records over the program's life. They are opened as the program
// starts, as the full reset makes them: the persistent data read, the tables
// loaded, then every record of the game set afresh. As it ends, every task
// ends first (its completion and releases may still read and write the
// records), then the records are freed as the full reset frees them and the
// persistent data is written.
void OpenProgramRecords();
void CloseProgramRecords();
