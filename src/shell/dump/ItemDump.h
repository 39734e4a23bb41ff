#pragma once
// The item and key part of orv-scenario: the locks and keys, the item
// containers with each instance, the file-image hashes of the key table, the
// registry and the containers, and the fallbacks the generators took.

void PrintKeys();
void PrintItems();
void PrintItemHashes();
void PrintItemFallbacks();
