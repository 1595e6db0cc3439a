-- Opens a saved session of the host check, lets it run a moment and saves it
-- again (run by ardour7-lua from daw-check.sh), so its plug-in states are
-- written once more from the restored instances.
local function say (...) local t = {} for _, v in ipairs ({...}) do t[#t + 1] = tostring (v) end io.stderr:write (table.concat (t, " ") .. "\n") end
AudioEngine:set_backend ("None (Dummy)", "", "")
local s = load_session (os.getenv ("QM_DIR"), os.getenv ("QM_NAME"))
assert (s, "cannot open the session")
ARDOUR.LuaAPI.usleep (300000)
local n = 0
for route in s:get_routes ():iter () do
	if not route:nth_plugin (1):isnil () then n = n + 1 end
end
say ("instances reopened:", n)
s:save_state ("", false, false, false, false, false)
close_session ()
