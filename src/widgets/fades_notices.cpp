#include "widgets/fades_notices.h"

TListRef<tfade> fade_list = list_new<tfade>();

TListRef<tnotice> notice_list = list_new<tnotice>();

void clear_notices()
{
}
