#pragma once
// The pass that script code activated last with Material.SetPass, for the immediate mesh draw that
// follows it: the instance ID of its shader (0 until a pass was applied) and the channel setup the
// pass returned. The shader may have been destroyed since; readers check that it resolves.
class VertexChannelBinding;

int GetImmediatePassShaderID();
const VertexChannelBinding* GetImmediatePassChannels();
