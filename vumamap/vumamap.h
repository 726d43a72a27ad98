// The library's umbrella header: every exported class and every platform and utility type
// a host needs.
//
// Threads. A map document with its data object and legend (and everything reached from them)
// is used by one thread at a time: hosts keep one document per thread, or serialise the calls
// on a shared one. Loading, saving and classifying different documents on different threads
// at once is fine. The message-box handler (AfxSetMessageBoxHandler), the wait cursor handler
// and the progress observer (SetProgressObserver) are process-wide and may be replaced at any
// time from any thread, also while others load: a message box or wait runs through the
// handler in place when it begins, a progress dialog through the observer in place when it is
// made, and a replaced one must stay alive until those have ended. Each also has a per-thread
// form (AfxSetThreadMessageBoxHandler, AfxSetThreadWaitCursorHandler,
// SetThreadProgressObserver) that serves the calling thread alone, for a host that loads for
// several users at once. The number separators read from the user's settings are
// process-wide too.
//
// Inside a call, the library may use worker threads of its own: loading a large map file
// parses its point lines and normalizes its polygons on them. They start within the call and
// are joined before it returns; they compute only, so that every message box, progress call
// and cancel check stays on the caller's thread (and goes through its per-thread handlers),
// and the results, messages and progress are those of a load on the caller's thread alone.
// The environment variable VUMAMAP_THREADS sets how many threads a call may use, the caller's
// counted (1: no worker threads); unset, the machine's hardware threads.
#pragma once

#include "vumamap/platform/api.h"
#include "vumamap/platform/archive.h"
#include "vumamap/platform/carray.h"
#include "vumamap/platform/cstring.h"
#include "vumamap/platform/exceptions.h"
#include "vumamap/platform/file.h"
#include "vumamap/platform/float_conv.h"
#include "vumamap/platform/font.h"
#include "vumamap/platform/message_box.h"
#include "vumamap/platform/module.h"
#include "vumamap/platform/object.h"
#include "vumamap/platform/region.h"
#include "vumamap/platform/text_codec.h"
#include "vumamap/platform/types.h"
#include "vumamap/platform/wait_cursor.h"

#include "vumamap/util/area_struct.h"
#include "vumamap/util/error.h"
#include "vumamap/util/file_extension.h"
#include "vumamap/util/number_separators.h"
#include "vumamap/util/numbers.h"
#include "vumamap/util/progress_dlg.h"
#include "vumamap/util/text_spec_file.h"
#include "vumamap/util/vuma_string.h"

// The layers above, in their order.
#include "vumamap/geometry/rect_f.h"
#include "vumamap/resources/message_record.h"
#include "vumamap/resources/resource_ids.h"
#include "vumamap/map/map_ob.h"
#include "vumamap/map/polygon.h"
#include "vumamap/mapfiles/drawing_frame.h"
#include "vumamap/mapfiles/category_table.h"
#include "vumamap/mapfiles/crs_file.h"
#include "vumamap/mapfiles/identifier_table.h"
#include "vumamap/mapfiles/meridian_cut.h"
#include "vumamap/view/area_walk.h"
#include "vumamap/view/shared_arcs.h"
#include "vumamap/view/simplified_rings.h"
#include "vumamap/document/vuma_map.h"
#include "vumamap/data/area_data.h"
#include "vumamap/data/map_file_path.h"
#include "vumamap/data/vuma_data.h"
#include "vumamap/legend/legend.h"
#include "vumamap/legend/natural_breaks.h"
#include "vumamap/frame/module.h"
