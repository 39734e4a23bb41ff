#pragma once
// The quest script interpreter: runs one page script of a quest slot line
// by line and answers the page that comes next. A facility page speaks over
// the open facility screen; any other page is a map scene, staged on the
// battle field with the page's people as an encounter group.

#include "event/script/SceneRequest.h"

struct EventSceneMember;

inline constexpr int ScriptWhichFirst = 1;   // the current page's first script
inline constexpr int ScriptWhichSecond = 2;  // the previous page's second script
inline constexpr int ScriptMusic = 13;
inline constexpr int ScriptLost = -1;        // a lost battle: the quest ends, nothing is drawn

// Runs the script; `continuing` when a map scene goes on from the previous
// page. Answers the next page, 0 (the quest ends) or -1 (lost battle).
int RunEventScript(EventSceneMember* group, int slot, int which, int continuing);
// 1 while a map scene was left standing for the immediate page that follows.
int EventSceneLeftUp();
// Ends a map scene left standing (the chain that would have used it ended).
void EndLeftOverEventScene();

// The scene's encounter group: made at the party's cell with the members
// whose kind is set (kind 13 only with the companion), their actors written
// into the request; absent actors -1.
void SpawnEventGroup(EventSceneMember* group, SceneRequest* request, int withCompanion);
void RespawnEventGroup(EventSceneMember* group, SceneRequest* request, int withCompanion);
// Starts the map-scene task; answers the scene that was current.
int StartEventScene(SceneRequest* request, int code);
void EndEventScene(int previousScene);

// The script's message block (speaker unit, number, panel flag).
extern ScriptMessageBlock g_ScriptMessageBlock;
