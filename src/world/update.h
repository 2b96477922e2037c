#pragma once
// The per-frame update and drawing of every map object.

// One play frame of every map object of entity_list, in list order: each is drawn and acts by
// its kind, objects that are gone leave their lists, the pending creature change of a magic bonus
// runs, and the lists are sorted so creatures are drawn in order of pixel y. Returns 0.
int update_entities();
