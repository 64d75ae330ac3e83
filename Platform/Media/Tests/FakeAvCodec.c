/* A libavcodec of another major version, for the loader's test: every call the loader looks for,
 * none of them doing anything, and a version of 60.0.0. */

unsigned avcodec_version(void) { return 60u << 16; }
void* avcodec_find_decoder(int id) { (void)id; return 0; }
void* avcodec_alloc_context3(const void* codec) { (void)codec; return 0; }
int avcodec_open2(void* context, const void* codec, void* options) { (void)context; (void)codec; (void)options; return -1; }
int avcodec_send_packet(void* context, const void* packet) { (void)context; (void)packet; return -1; }
int avcodec_receive_frame(void* context, void* frame) { (void)context; (void)frame; return -1; }
void avcodec_flush_buffers(void* context) { (void)context; }
void avcodec_free_context(void** context) { (void)context; }
const char* avcodec_profile_name(int id, int profile) { (void)id; (void)profile; return 0; }
void* av_packet_alloc(void) { return 0; }
void av_packet_free(void** packet) { (void)packet; }
void av_packet_unref(void* packet) { (void)packet; }
int av_new_packet(void* packet, int size) { (void)packet; (void)size; return -1; }
int av_packet_ref(void* to, const void* from) { (void)to; (void)from; return -1; }
