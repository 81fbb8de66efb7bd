#pragma once
// The page task thread of CPageModule::RunPageTask, as the main frame sees it.

// True while a page task thread runs (the frame asks before closing and may abandon it).
bool IsPageTaskRunning();

// Stops waiting for the running page task: its RunPageTask returns 255 at once and the thread is
// left to itself. A thread cannot be killed safely, so the caller must end the process soon after
// (the forced close of the main window). Does nothing when no task runs.
void AbandonPageTask();
