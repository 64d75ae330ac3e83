#pragma once
// The process-wide social service that the client's modules and the bindings
// share: the svc::Social face over the social service manager. Opened URLs
// reach it through the hook this library installs in the cloud core
// (svc::Cloud::handleOpenUrl).

namespace svc {

class Social;

// Made on first use; never null. Its first call comes before other threads use it.
Social* getSocialDirector();
// Replaces the process-wide instance (not owned; the caller keeps it alive
// while it is installed); null restores the default one.
void setSocialDirector(Social* social);
// Replaces the default instance, the built-in one until then (not owned; it
// must live to the end of the process). The bindings make theirs the default
// when they start, so that the client's modules and script code share it.
void setDefaultSocialDirector(Social* social);

}
