// Loaded with node --import before the Karaoke Eternal server: it listens on
// every interface and has no setting for the address, so a server that is
// given only a port listens on loopback alone.
import net from "node:net";

const listen = net.Server.prototype.listen;
net.Server.prototype.listen = function (port, ...rest) {
    if (typeof port === "number" && (rest.length === 0 || typeof rest[0] === "function"))
        return listen.call(this, port, "127.0.0.1", ...rest);
    return listen.call(this, port, ...rest);
};
